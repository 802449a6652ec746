/*
 * Plays up to four scripted exchanges, one for each ShowText call. The shared step counter selects
 * the message line, the reply object and the reply text, and then moves on; starting the component
 * sets it back to 0.
 */
#include "extras/VimbaTextChat.h"

#include "platform/Reflect.h"
#include "platform/UI.h"

ENGINE_REFLECT(VimbaTextChat, t) {
    t.Field("Textbox", &VimbaTextChat::Textbox);
    t.Field("Textt", &VimbaTextChat::Textt);
    t.Field("Textt2", &VimbaTextChat::Textt2);
    t.Field("Textt3", &VimbaTextChat::Textt3);
    t.Field("Textt4", &VimbaTextChat::Textt4);
    t.Field("Response1text", &VimbaTextChat::Response1text);
    t.Field("Response2text", &VimbaTextChat::Response2text);
    t.Field("Response3text", &VimbaTextChat::Response3text);
    t.Field("Response4text", &VimbaTextChat::Response4text);
    t.Field("Response1", &VimbaTextChat::Response1);
    t.Field("Response3", &VimbaTextChat::Response3);
    t.Field("Response2", &VimbaTextChat::Response2);
    t.Field("Response4", &VimbaTextChat::Response4);
    t.Method("ShowText", &VimbaTextChat::ShowText);
}

namespace {
// The UI text on an object; none when the object is missing or carries no text.
Engine::Text* TextOf(const Engine::Ref<Engine::SceneObject>& obj) {
    return obj ? obj->GetComponent<Engine::Text>() : nullptr;
}
} // namespace

void VimbaTextChat::OnStart() {
    responsecount = 0;
}

void VimbaTextChat::ShowText() {
    const int k = responsecount;
    // The tables below have entries 0 to 3. After the fourth call the counter is 4, so a fifth
    // returns here.
    if (k < 0 || k > 3) return;
    // Entry i of each table belongs to the same step, so the three must keep the same order.
    const Engine::Ref<Engine::SceneObject>* lines[] = {&Textt, &Textt2, &Textt3, &Textt4};
    const Engine::Ref<Engine::SceneObject>* replies[] = {&Response1, &Response2, &Response3, &Response4};
    const std::string* replyTexts[] = {&Response1text, &Response2text, &Response3text, &Response4text};
    const auto i = static_cast<std::size_t>(k);

    // If Textbox has no text component, textchat keeps what the previous step read, and that is
    // shown again.
    if (Engine::Text* typed = TextOf(Textbox)) textchat = typed->text;
    if (Engine::Text* line = TextOf(*lines[i])) line->text = textchat;
    if (Engine::Text* reply = TextOf(*replies[i])) reply->text = *replyTexts[i];
    if (*replies[i]) (*replies[i])->SetActive(true);
    // The step counts even when some of its objects were missing and skipped.
    responsecount = k + 1;
}
