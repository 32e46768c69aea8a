#pragma once

namespace render_test {

// Keeps the GL driver that the open context loaded (Mesa's *_dri.so) mapped
// until the process ends. Mesa frees some of its state only through the
// driver's own globals, so when the last window closes and the driver is
// unloaded, those blocks are left to a module that is no longer mapped:
// LeakSanitizer reports them as lost with nameless frames that no
// suppression can match. Kept loaded, they stay reachable and are not
// reported. Call after a context exists; does nothing where no such driver
// is loaded.
void KeepGlDriverLoaded();

}  // namespace render_test
