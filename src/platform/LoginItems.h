// The programs the desktop starts when the user logs in, as the system asks for them.
// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <vector>

#include <QString>

namespace tarno {

// One entry of the list, as the desktop reads it.
struct LoginItem {
    QString name;                    // the entry's own name, unique in the list
    QString location;                // where it is kept, for messages
    std::optional<QString> program;  // absent when the entry cannot be read
    QString problem;                 // why it cannot be read
    bool isApplication = false;      // its program is the running program
    bool enabled = true;             // session starters start it (it is not switched off)
    bool ownEntry = false;           // the application wrote it, and no one changed a line since
};

// The user's login items. Every call reads the list afresh: other programs change it too.
class LoginItems {
public:
    virtual ~LoginItems() = default;
    // Every entry, by name.
    virtual std::vector<LoginItem> snapshot() = 0;
    // Makes the application's own entry start it: writes it, or, where it holds lines of the
    // user's, switches it on again with those lines kept (an entry of the same name that starts
    // something else is kept too, and ours goes beside it). When that fails, gives false and says
    // why in `problem`.
    virtual bool insertApplication(QString* problem) = 0;
    // Removes one entry of a snapshot; false, with the reason, when it cannot.
    virtual bool remove(const LoginItem& item, QString* problem) = 0;
    // Keeps one entry of a snapshot but switches it off as the desktop's convention does, every
    // line of it kept; false, with the reason, when it cannot.
    virtual bool disable(const LoginItem& item, QString* problem) = 0;
};

}  // namespace tarno
