/*
 * Both directions use the same shared table, so ids and texts always match.
 */
#include "grid/GridName.h"

#include "grid/InternTable.h"

const QString& GridName::toString() const { return InternTable<QString>::Shared().At(m_id); }

quint32 GridName::Intern(const QString& name) { return InternTable<QString>::Shared().Intern(name); }
