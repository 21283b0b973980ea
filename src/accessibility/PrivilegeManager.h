// Asks for accessibility access, with the alert that explains how to give it.
// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

namespace tarno {

// Asks once, at start-up, for the access that moving other applications' windows needs.
class PrivilegeManager : public QObject {
    Q_OBJECT
public:
    PrivilegeManager() = default;

    virtual bool hasPrivileges() const { return hasPrivileges_; }
    virtual void setHasPrivileges(bool flag) { hasPrivileges_ = flag; }

public slots:
    // The answer of the first, prompting check.
    virtual bool acquirePrivileges();

private:
    bool hasPrivileges_ = false;
};

}  // namespace tarno
