/*
 * Constructs the state with its QObject parent; the readings live inline.
 */
#include "main/core/radioserverstate.h"

namespace velorin {

RadioServerState::RadioServerState(QObject *parent) : QObject(parent) {}

RadioServerState::~RadioServerState() = default;

} // namespace velorin
