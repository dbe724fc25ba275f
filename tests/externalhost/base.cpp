// The application base.
#include "Tarvik/Quarn/Ap/Base.h"

namespace Tarvik {
namespace Quarn {
namespace Ap {

Base *Base::instance()
{
    static Base base;
    return &base;
}

// No converters registered: the caller keeps to its own.
void *Base::function(Function::Type)
{
    return nullptr;
}

} // namespace Ap
} // namespace Quarn
} // namespace Tarvik
