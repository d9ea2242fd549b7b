#include "platform/tlsthreadstate.h"

#include <openssl/crypto.h>

namespace velorin::platform {

TlsThreadScope::~TlsThreadScope()
{
    // Does nothing when the thread holds no state or the library is gone.
    OPENSSL_thread_stop();
}

} // namespace velorin::platform
