#include "kits/widgets/UILabel.h"

#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "kits/widgets/Localization.h"

namespace kits::widgets {

void UILabel::Reflect(engine::Reflector& r) {
    Super::Reflect(r);
    r.Field("text", text_);
}

void UILocalize::Reflect(engine::Reflector& r) {
    Super::Reflect(r);
    r.Field("key", key_);
    r.Method("OnLocalize", &UILocalize::OnLocalize);
}

void UILocalize::OnLocalize() {
    if (key_.empty()) return;
    const engine::Ref<UILabel> label = gameObject()->GetComponent<UILabel>();
    if (label) label->set_text(Localization::Get(key_));
}

}  // namespace kits::widgets
