/*
 * Keeps the player's identity text for D-Bus reads and attaches the adaptor to its parent.
 */
#include "platform/MprisRootAdaptor.h"

MprisRootAdaptor::MprisRootAdaptor(QObject *parent, QString identity)
    : QDBusAbstractAdaptor(parent), m_identity(std::move(identity))
{
}
