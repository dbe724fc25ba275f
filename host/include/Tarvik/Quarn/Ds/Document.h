#pragma once

/// \file
/// A document of the host's document system.

#include "HostGlobal.h"

#include <QtCore/QByteArray>

struct VsObjDoc;

namespace Tarvik {
namespace Quarn {
namespace Ds {

/// A document of the host's document system.
class HOST_EXPORT Document
{
public:
    /// A document of that name.
    explicit Document(const QByteArray &name);
    ~Document(); ///< Closes the document.

    Document(const Document &) = delete; ///< Not copied.
    Document &operator=(const Document &) = delete; ///< Not copied.

    /// The record VgOm holds while this document is current.
    VsObjDoc *object();
    /// The name, in the form diEnvMakeCurrent() accepts.
    const char *name() const;

private:
    friend struct DocumentAccess;
    QByteArray m_name;
    VsObjDoc *m_object;
    VsObjDoc *m_ownRecord;
};

} // namespace Ds
} // namespace Quarn
} // namespace Tarvik
