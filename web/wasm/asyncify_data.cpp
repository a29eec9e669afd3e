// Where the host keeps the program's stack of calls while a read waits for input.
// Asyncify unwinds the stack into this buffer and rewinds it from there; the host finds it
// through the exported symbol, so that no function need be exported (a WASI command runs
// its constructors again at every call of an exported function).
#include "page_contract.h"

// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables,modernize-avoid-c-arrays)
extern "C" alignas(16) char TsAsyncifyData[AsyncifyDataSize];
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables,modernize-avoid-c-arrays)
alignas(16) char TsAsyncifyData[AsyncifyDataSize];
