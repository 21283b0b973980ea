// The simulated desktop's login items: entries kept in memory, with the faults a test asks for.
// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <vector>

#include <QString>

#include "platform/LoginItems.h"

namespace tarno {

class SimLoginItems : public LoginItems {
public:
    // The program the simulated session runs as.
    static QString applicationProgram() { return QStringLiteral("/usr/bin/tarno"); }

    // --- Building the list -------------------------------------------------------------------
    // An entry that starts `program`; absent: an entry that cannot be read, for `problem`. The
    // user wrote it or changed a line of it, unless `own`; `enabled` false: it is switched off.
    void addEntry(const QString& name, std::optional<QString> program, const QString& problem = QString(),
                  bool own = false, bool enabled = true);
    // Writing (adding the application) fails with this reason; empty: writing works.
    void setWriteFailure(const QString& problem) { writeFailure_ = problem; }
    // Removing the entry `name`, or switching it off, fails.
    void setRemoveFailure(const QString& name) { removeFailure_ = name; }

    // --- What the system did -----------------------------------------------------------------
    // "insert", "remove NAME" and "disable NAME", in order.
    const std::vector<QString>& calls() const { return calls_; }

    // --- The seam ----------------------------------------------------------------------------
    std::vector<LoginItem> snapshot() override;
    bool insertApplication(QString* problem) override;
    bool remove(const LoginItem& item, QString* problem) override;
    bool disable(const LoginItem& item, QString* problem) override;

private:
    struct Entry {
        QString name;
        std::optional<QString> program;
        QString problem;
        bool own = false;
        bool enabled = true;
    };
    std::vector<Entry> entries_;  // kept by name, as a folder lists them
    QString writeFailure_;
    QString removeFailure_;
    std::vector<QString> calls_;
};

}  // namespace tarno
