#include "app/ApplicationMain.h"

#include <cstdlib>

#include "app/AppDelegate.h"
#include "app/MainInterface.h"
#include "platform/Desktop.h"

namespace tarno {

AppDelegate* createApplication(Desktop& d) {
    // The interface file creates the one delegate and its menu; they live as long as the process.
    auto* delegate = new AppDelegate();
    d.setApplicationDelegate(delegate);
    if (!loadMainInterface(*delegate)) std::exit(1);
    return delegate;
}

AppDelegate* launchApplication(Desktop& d) {
    AppDelegate* delegate = createApplication(d);
    delegate->applicationDidFinishLaunching(nullptr);
    return delegate;
}

}  // namespace tarno
