#include "platform/tlsthreadstate.h"

#include <openssl/crypto.h>

namespace velorin::platform {

void SkipTlsCleanupAtExit()
{
    OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr);
}

TlsThreadScope::~TlsThreadScope()
{
    // Does nothing when the thread holds no state or the library is gone.
    OPENSSL_thread_stop();
}

} // namespace velorin::platform
