// The simulated desktop's login items: entries kept in memory, with the faults a test asks for.
// SPDX-License-Identifier: MIT
#include "platform/sim/SimLoginItems.h"

#include <algorithm>

namespace tarno {

namespace {
const QString kEntryName = QStringLiteral("tarno.desktop");
}

void SimLoginItems::addEntry(const QString& name, std::optional<QString> program, const QString& problem, bool own,
                             bool enabled) {
    std::erase_if(entries_, [&](const Entry& e) { return e.name == name; });
    entries_.push_back({name, std::move(program), problem, own, enabled});
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
}

std::vector<LoginItem> SimLoginItems::snapshot() {
    std::vector<LoginItem> items;
    for (const Entry& e : entries_)
        items.push_back({e.name, QStringLiteral("login items/") + e.name, e.program, e.problem,
                         e.program == applicationProgram(), e.enabled, e.own && e.program.has_value()});
    return items;
}

bool SimLoginItems::insertApplication(QString* problem) {
    calls_.push_back(QStringLiteral("insert"));
    if (!writeFailure_.isEmpty()) {
        *problem = writeFailure_;
        return false;
    }
    // As the autostart folder does: an entry of our name that starts something else is kept.
    QString name = kEntryName;
    for (int n = 2;; ++n) {
        const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; });
        if (it == entries_.end()) break;
        if (it->program == applicationProgram()) {
            // As the autostart folder does: the user's lines stay, the entry is only switched on.
            if (!it->own) {
                it->enabled = true;
                return true;
            }
            break;
        }
        name = QStringLiteral("tarno-%1.desktop").arg(n);
    }
    addEntry(name, applicationProgram(), QString(), true);
    return true;
}

bool SimLoginItems::remove(const LoginItem& item, QString* problem) {
    calls_.push_back(QStringLiteral("remove ") + item.name);
    if (item.name == removeFailure_) {
        *problem = item.location + QStringLiteral(" cannot be removed");
        return false;
    }
    std::erase_if(entries_, [&](const Entry& e) { return e.name == item.name; });
    return true;
}

bool SimLoginItems::disable(const LoginItem& item, QString* problem) {
    calls_.push_back(QStringLiteral("disable ") + item.name);
    if (item.name == removeFailure_) {
        *problem = item.location + QStringLiteral(" cannot be written");
        return false;
    }
    for (Entry& e : entries_)
        if (e.name == item.name) e.enabled = false;
    return true;
}

}  // namespace tarno
