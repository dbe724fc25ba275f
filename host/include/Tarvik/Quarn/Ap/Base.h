#pragma once

#include "HostGlobal.h"

class QByteArray;
class QString;

namespace Tarvik { namespace Quarn { namespace Ap {

namespace Function {
enum Type : int {
    StringToBytes = 241, // QByteArray (*)(const QString &)
};
}

using StringToBytesFunction = QByteArray (*)(const QString &text);

// The host's application base.
class HOST_EXPORT Base
{
public:
    static Base *instance();

    // The function the host registered for a type, or null.
    void *function(Function::Type type);

private:
    Base() = default;
};

} } } // namespace Tarvik::Quarn::Ap
