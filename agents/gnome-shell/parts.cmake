# The agent's parts in the order the extension holds them: what the others use comes first.
# SPDX-License-Identifier: MIT
set(TARNO_GNOME_SHELL_PARTS compat.js keys.js placement.js windows.js input.js indicator.js agent.js)
