/*
 * Drives the chat component through four ShowText calls: each call copies the typed text into the
 * next line, then fills and shows the reply of the same index. The fixture builds text objects,
 * wires them to the component's fields and runs one frame, so each test starts from step one with
 * placeholders on show.
 */
#include "extras/VimbaTextChat.h"

#include "platform/Debug.h"
#include "platform/UI.h"
#include "platform/World.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

using namespace Engine;

namespace {

class TextChatTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::echoToStderr = false;
        chat = SceneObject::Create("Chat")->AddComponent<VimbaTextChat>();
        typed = TextObject("Textbox", true);
        chat->Textbox = typed->gameObject();
        Ref<SceneObject>* lineFields[] = {&chat->Textt, &chat->Textt2, &chat->Textt3, &chat->Textt4};
        Ref<SceneObject>* replyFields[] = {&chat->Response1, &chat->Response2, &chat->Response3,
                                           &chat->Response4};
        std::string* replyTexts[] = {&chat->Response1text, &chat->Response2text, &chat->Response3text,
                                     &chat->Response4text};
        // The field tables run parallel, so index i ties line i, reply i and its canned text to
        // one step.
        for (int i = 0; i < 4; ++i) {
            lines[i] = TextObject("Line " + std::to_string(i + 1), true);
            *lineFields[i] = lines[i]->gameObject();
            replies[i] = TextObject("Reply " + std::to_string(i + 1), false);
            *replyFields[i] = replies[i]->gameObject();
            *replyTexts[i] = "canned " + std::to_string(i + 1);
        }
        world.Step(0.1f);
    }
    void TearDown() override { Debug::echoToStderr = true; }
    Text* TextObject(const std::string& name, bool active) {
        SceneObject* o = SceneObject::Create(name);
        Text* t = o->AddComponent<Text>();
        // The bracketed placeholder matches no typed or canned text, so an object that was not
        // written to can be told apart.
        t->text = "(" + name + ")";
        o->SetActive(active);
        return t;
    }

    World world;
    VimbaTextChat* chat = nullptr;
    Text* typed = nullptr;
    std::array<Text*, 4> lines{};
    std::array<Text*, 4> replies{};
};

TEST_F(TextChatTest, FourStepsFillTheLinesAndRevealTheRepliesInOrder) {
    const std::array<std::string, 4> inputs{"hello", "", "again", "again"};
    for (int step = 0; step < 4; ++step) {
        typed->text = inputs[step];
        chat->ShowText();
        for (int i = 0; i < 4; ++i) {
            // After step 1, indices 0 and 1 are done while 2 and 3 must still hold placeholders,
            // so writing ahead fails too.
            const bool done = i <= step;
            EXPECT_EQ(lines[i]->text, done ? inputs[i] : "(Line " + std::to_string(i + 1) + ")");
            EXPECT_EQ(replies[i]->text,
                      done ? "canned " + std::to_string(i + 1) : "(Reply " + std::to_string(i + 1) + ")");
            EXPECT_EQ(replies[i]->gameObject()->activeSelf(), done) << "step " << step << " reply " << i;
        }
    }
    EXPECT_EQ(typed->text, "again"); // never cleared
}

TEST_F(TextChatTest, AFifthCallChangesNothing) {
    for (int step = 0; step < 4; ++step) chat->ShowText();
    typed->text = "late";
    // The fourth call left this reply showing; hiding it by hand exposes a fifth call that repeats
    // the last step.
    replies[3]->gameObject()->SetActive(false);
    chat->ShowText();
    for (Text* line : lines) EXPECT_NE(line->text, "late");
    EXPECT_FALSE(replies[3]->gameObject()->activeSelf());
}

TEST_F(TextChatTest, CalledByNameFromAButton) {
    typed->text = "by name";
    EXPECT_TRUE(World::CallByName(*chat, "ShowText"));
    EXPECT_EQ(lines[0]->text, "by name");
}

TEST_F(TextChatTest, MissingObjectsSkipTheirPartOfTheStep) {
    // Step one loses its line and reply references, step two its reply object, yet both must still
    // advance the count.
    chat->Textt.Reset();
    chat->Response1.Reset();
    Destroy(replies[1]->gameObject());
    world.Step(0.1f);
    typed->text = "first";
    chat->ShowText();
    chat->Textbox.Reset();
    chat->ShowText();
    // The second step had no typed text to read and kept the last one.
    EXPECT_EQ(lines[1]->text, "first");
    chat->ShowText();
    EXPECT_EQ(lines[2]->text, "first");
    // Reply 3 is intact, so the gaps in earlier steps did not shift it.
    EXPECT_EQ(replies[2]->text, "canned 3");
}

} // namespace
