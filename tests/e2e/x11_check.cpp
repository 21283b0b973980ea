// The X11 desktop on its own, driven line by line from standard input, so a test can ask what
// the seam gives on a real display: screens, the pointer, the focused window, reads and writes,
// the tap, the monitors and the grab.
//
//   trusted                 the prompting permission check: "trusted" or "not trusted"
//   screens                 one line per screen, "x y w h" in screen coordinates, the primary first
//   mouse                   the pointer, "x y" in screen coordinates
//   frontmost               the frontmost application's process identifier, or "none"
//   focus                   takes the frontmost application's focused window: its description
//   pid                     the taken window's process identifier
//   read ATTRIBUTE          a read of the taken window: the value, or "error CODE"
//   position X Y | size W H | minimized 0|1 | main 0|1 | frontmost 0|1
//                           a write on the taken window: "ok" or "error CODE"
//   start                   joins the event loop (input, the grab watchdog)
//   tap                     installs a tap that swallows what it sees and writes "tap TYPE CODE CLICKS"
//   monitor MASK            installs a monitor that writes "monitor TYPE CODE FLAGS"
//   capture 0|1             tells the desktop that the system is (not) armed
//   stall MS                keeps the main thread busy for MS milliseconds
//   tapenabled / enable     whether the tap is on: "tap on" or "tap off" / switches it on
//   held KEY MODIFIER...    whether another program holds the key (a system code) with those
//                           modifiers (system codes): "held" or "free"
//   appid                   the focused window's application id, or "none"
//   quit                    ends
//
// Lines are read from the event loop, so the desktop serves input between them.
// SPDX-License-Identifier: MIT
#include <chrono>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

#include <QCoreApplication>
#include <QSocketNotifier>

#include <unistd.h>

#include "platform/x11/X11Desktop.h"

using namespace tarno;

namespace {

std::string show(const Value& value) {
    Point p;
    Size s;
    if (value.getValue(AXValueType::Point, &p)) return describe(p.x) + " " + describe(p.y);
    if (value.getValue(AXValueType::Size, &s)) return describe(s.width) + " " + describe(s.height);
    if (value.typeId() == ValueKind::Number) return value.boolValue() ? "true" : "false";
    if (value.typeId() == ValueKind::Element) return value.elementValue() ? value.elementValue()->description() : "";
    return "?";
}

X11Desktop* theDesktop = nullptr;
std::shared_ptr<EventTap> theTap;
ElementRef window;

Event* tapCallback(EventTapProxy*, EventType type, Event* event, void*) {
    std::cout << "tap " << std::uint32_t(type) << ' ' << event->keyCode << ' ' << event->clickState << std::endl;
    return nullptr;
}

void run(const std::string& line) {
    X11Desktop& desktop = *theDesktop;
    std::istringstream words(line);
    std::string command;
    words >> command;
    if (command.empty()) return;
    {
        if (command == "start") {
            desktop.start();
            std::cout << "started" << std::endl;
        } else if (command == "tap") {
            theTap = desktop.createEventTap(EventTapLocation::Session, EventTapPlacement::HeadInsert,
                                            EventTapOptions::Default, 3103, tapCallback, nullptr);
            if (theTap) {
                desktop.addEventTapToRunLoop(*theTap);
                desktop.enableEventTap(*theTap, true);
            }
            std::cout << (theTap ? "tap made" : "no tap") << std::endl;
        } else if (command == "monitor") {
            EventMask mask = 0;
            words >> mask;
            auto handle = desktop.addGlobalMonitor(mask, [](const Event& e) {
                std::cout << "monitor " << std::uint32_t(e.type) << ' ' << e.keyCode << ' ' << e.modifierFlags
                          << std::endl;
            });
            std::cout << (handle ? "monitor made" : "no monitor") << std::endl;
        } else if (command == "capture") {
            int flag = 0;
            words >> flag;
            desktop.setInputCaptured(flag != 0);
            std::cout << "captured " << flag << std::endl;
        } else if (command == "stall") {
            int ms = 0;
            words >> ms;
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            std::cout << "stalled" << std::endl;
        } else if (command == "tapenabled") {
            std::cout << (theTap && desktop.isEventTapEnabled(*theTap) ? "tap on" : "tap off") << std::endl;
        } else if (command == "enable") {
            if (theTap) desktop.enableEventTap(*theTap, true);
            std::cout << "enabled" << std::endl;
        } else if (command == "held") {
            KeyChord chord;
            int code = 0;
            if (words >> code) chord.key = static_cast<std::uint16_t>(code);
            while (words >> code) chord.modifiers.push_back(static_cast<std::uint16_t>(code));
            std::cout << (desktop.chordsHeldElsewhere({chord}).empty() ? "free" : "held") << std::endl;
        } else if (command == "appid") {
            std::cout << desktop.focusedApplicationId().value_or("none") << std::endl;
        } else if (command == "quit") {
            QCoreApplication::exit(0);
        } else if (command == "trusted") {
            std::cout << (desktop.isProcessTrusted(true) ? "trusted" : "not trusted") << std::endl;
        } else if (command == "screens") {
            for (const auto& screen : desktop.screens().value_or(std::vector<Screen>{}))
                std::cout << describe(screen.frame.x) << ' ' << describe(screen.frame.y) << ' '
                          << describe(screen.frame.width) << ' ' << describe(screen.frame.height) << '\n';
            std::cout << "end" << std::endl;
        } else if (command == "mouse") {
            const Point p = desktop.mouseLocation();
            std::cout << describe(p.x) << ' ' << describe(p.y) << std::endl;
        } else if (command == "frontmost") {
            auto pid = desktop.frontmostApplicationPid();
            std::cout << (pid ? std::to_string(*pid) : "none") << std::endl;
        } else if (command == "focus") {
            window = nullptr;
            if (auto pid = desktop.frontmostApplicationPid()) {
                std::optional<Value> value;
                if (desktop.copyAttributeValue(desktop.createApplicationElement(*pid), AXAttribute::FocusedWindow,
                                               value) == AXError::Success &&
                    value)
                    window = value->elementValue();
            }
            std::cout << (window ? window->description() : "none") << std::endl;
        } else if (!window) {
            std::cout << "no window" << std::endl;
        } else if (command == "pid") {
            pid_type pid = 0;
            const AXError error = desktop.getPid(window, pid);
            std::cout << (error == AXError::Success ? std::to_string(pid) : "error " + std::to_string(int(error)))
                      << std::endl;
        } else if (command == "read") {
            std::string attribute;
            words >> attribute;
            std::optional<Value> value;
            const AXError error = desktop.copyAttributeValue(window, attribute, value);
            if (error != AXError::Success || !value)
                std::cout << "error " << int(error) << std::endl;
            else
                std::cout << show(*value) << std::endl;
        } else {
            double a = 0, b = 0;
            words >> a >> b;
            std::optional<Value> value;
            std::string attribute;
            if (command == "position") {
                attribute = AXAttribute::Position;
                value = Value::point({a, b});
            } else if (command == "size") {
                attribute = AXAttribute::Size;
                value = Value::size({a, b});
            } else if (command == "minimized" || command == "main" || command == "frontmost") {
                attribute = command == "minimized" ? AXAttribute::Minimized
                            : command == "main"    ? AXAttribute::Main
                                                   : AXAttribute::Frontmost;
                value = Value::boolean(a != 0);
            }
            if (!value) {
                std::cerr << "x11_check: unknown command: " << command << std::endl;
                std::cout << "unknown" << std::endl;
                return;
            }
            const AXError error = desktop.setAttributeValue(window, attribute, *value);
            std::cout << (error == AXError::Success ? "ok" : "error " + std::to_string(int(error))) << std::endl;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    X11Desktop desktop;
    if (!desktop.connected()) {
        std::fprintf(stderr, "%s\n", desktop.connectionError().c_str());
        return 1;
    }
    theDesktop = &desktop;
    QCoreApplication application(argc, argv);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    std::string pending;
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[4096];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            QCoreApplication::exit(0);
            return;
        }
        pending.append(buffer, std::size_t(n));
        for (auto end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            run(line);
        }
    });
    return QCoreApplication::exec();
}
