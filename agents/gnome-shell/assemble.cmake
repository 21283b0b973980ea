# Puts one form of the GNOME Shell extension together: the form's file with the agent inside it,
# and its metadata. Run with -DFORM=legacy|module -DSOURCE_DIR=... -DOUTPUT_DIR=... -DVERSION=N.
# SPDX-License-Identifier: MIT
file(READ ${SOURCE_DIR}/agent.js agent)
file(READ ${SOURCE_DIR}/forms/${FORM}.js form)
string(REPLACE "/* @INTERFACE_VERSION@ */ 1" "${VERSION}" agent "${agent}")
string(REPLACE "// @AGENT@\n" "${agent}" extension "${form}")
if(extension STREQUAL form)
  message(FATAL_ERROR "forms/${FORM}.js has no // @AGENT@ line")
endif()
if(FORM STREQUAL "legacy")
  set(SHELL_VERSIONS "\"43\", \"44\"")
else()
  set(SHELL_VERSIONS "\"45\", \"46\", \"47\", \"48\"")
endif()
set(AGENT_VERSION ${VERSION})
file(WRITE ${OUTPUT_DIR}/extension.js "${extension}")
configure_file(${SOURCE_DIR}/metadata.json.in ${OUTPUT_DIR}/metadata.json @ONLY)
