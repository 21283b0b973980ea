// A call made from the layer of the process-wide state: down to it, or, with TARNO_PROBE_CLIMBS, up
// into the application, which that layer's link check refuses.
// SPDX-License-Identifier: MIT
#ifdef TARNO_PROBE_CLIMBS
#include "app/MainInterface.h"
#else
#include "core/Stop.h"
#endif

namespace tarno {

#ifdef TARNO_PROBE_CLIMBS
bool layerProbe(AppDelegate& delegate) {
    return loadMainInterface(delegate);
}
#else
void layerProbe() {
    stopTarno("the probe stops");
}
#endif

}  // namespace tarno
