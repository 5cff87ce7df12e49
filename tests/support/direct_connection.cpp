/*
 * Removes the lower-case and upper-case spellings of the proxy variables, because HTTP clients
 * differ in which they read.
 */
#include "support/direct_connection.h"

#include <cstdlib>
#include <initializer_list>

namespace testsupport {

void connectDirectly()
{
    for (const char* name :
         {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY"}) {
        ::unsetenv(name);
    }
}

}  // namespace testsupport
