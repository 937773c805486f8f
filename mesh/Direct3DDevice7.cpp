/*
 * Turns a failing device status, any negative HRESULT, into a RunError whose number is the status
 * and whose message names the Direct3DDevice7 call.
 */
#include "Direct3DDevice7.h"

#include "RunError.h"

#include <string>

namespace rozo::mesh {

void CheckStatus(HRESULT status, const char* call) {
    if (status < 0)
        throw RunError(status, std::string("Direct3DDevice7::") + call + " failed with status " +
                                   std::to_string(status));
}

} // namespace rozo::mesh
