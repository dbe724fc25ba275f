#pragma once

/// \file
/// The host's application base.

#include "HostGlobal.h"

class QByteArray;
class QString;

/// The host's libraries.
namespace Tarvik {
/// The host's frameworks.
namespace Quarn {
/// The host's application base.
namespace Ap {

/// The types of the functions the host registers with its application base.
namespace Function {
/// A registered function's type.
enum Type : int {
    StringToBytes = 241, ///< A StringToBytesFunction.
};
} // namespace Function

/// The function registered for Function::StringToBytes: a scene's object name to the document
/// name Tessary passes to the host.
using StringToBytesFunction = QByteArray (*)(const QString &text);

/// The host's application base.
class HOST_EXPORT Base
{
public:
    /// The application base, never null.
    static Base *instance();

    /// The function the host registered for a type, or null.
    void *function(Function::Type type);

private:
    Base() = default;
};

} // namespace Ap
} // namespace Quarn
} // namespace Tarvik
