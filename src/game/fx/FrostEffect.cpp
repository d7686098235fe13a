/*
 * Both setters store their value and then push the displayed amount, so setting 0.6 while
 * suppressed shows 0, and lifting the suppression brings the 0.6 back without another SetAmount.
 */
#include "game/fx/FrostEffect.h"

#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/render/ImageEffects.h"

namespace game {

void FrostEffect::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("amount", amount);
    r.Field("suppressed", suppressed);
}

void FrostEffect::SetAmount(float value) {
    amount = value;
    Show();
}

void FrostEffect::SetSuppressed(bool on) {
    suppressed = on;
    Show();
}

void FrostEffect::Show() {
    if (const Ref<FrostImageEffect> image = GetComponent<FrostImageEffect>()) image->amount = get_DisplayedAmount();
}

}  // namespace game
