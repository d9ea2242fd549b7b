#pragma once

namespace velorin::platform {

// Called first in main, before anything starts the TLS library: the library
// then leaves its clean-up at process exit out, so a worker thread still
// ending as the program quits never has its state freed a second time. The
// memory goes back with the process.
void SkipTlsCleanupAtExit();

// One transfer's use of the TLS library (OpenSSL, under libcurl) on the
// calling thread. The library keeps per-thread state that it frees from the
// thread's exit handler and frees once more, for every thread, from its own
// clean-up when the process exits. A pool thread still winding down while
// the program quits would have it freed twice, so a transfer hands the
// state back when it ends; the next transfer on the thread makes it anew.
class TlsThreadScope
{
public:
    TlsThreadScope() = default;
    ~TlsThreadScope();
    TlsThreadScope(const TlsThreadScope &) = delete;
    TlsThreadScope &operator=(const TlsThreadScope &) = delete;
};

} // namespace velorin::platform
