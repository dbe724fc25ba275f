#pragma once

#include "HostGlobal.h"

#include <QtCore/QByteArray>

struct VsObjDoc;

namespace Tarvik { namespace Quarn { namespace Ds {

class HOST_EXPORT Document
{
public:
    explicit Document(const QByteArray &name);
    ~Document();

    Document(const Document &) = delete;
    Document &operator=(const Document &) = delete;

    // The record VgOm holds while this document is current.
    VsObjDoc *object();
    // The name, in the form diEnvMakeCurrent accepts.
    const char *name() const;

private:
    friend struct DocumentAccess;
    QByteArray m_name;
    VsObjDoc *m_object;
    VsObjDoc *m_ownRecord;
};

} } } // namespace Tarvik::Quarn::Ds
