/*
 * Scales the added angle by frame time, so the spin does not depend on frame rate.
 */
#include "touch/RotateInCircle.h"

#include "core/Engine.h"

namespace soothe {

void RotateInCircle::describe(Describer<RotateInCircle>&) {}
SOOTHE_REGISTER(RotateInCircle)

void RotateInCircle::onFrame() { node()->localEuler.z += 50 * engine().time().deltaTime; }

}  // namespace soothe
