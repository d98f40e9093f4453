#pragma once

#include <string>
#include <vector>

namespace zq {
class GameObject;
}

namespace zq::app {

class RunnerContext;
struct ScriptLine;

// The object a pointer command acts on, from the word a person typed:
//   a path ("/MainCanvas/AskButton") as in every script;
//   a number that `look` gave a button or field ("2"), from the latest look (the screen as it is
//     now when there was none); a ScriptError when that control has left the screen since;
//   the label a control shows ("Далее"), matched against the controls of the given kinds that are
//     on the screen now, exactly as shown or one of the labels inside it; a ScriptError when none
//     or more than one shows it (the error lists them with their numbers and paths).
// Whether the player could act on the object is the command's own check. With no kinds only a
// path is taken.
GameObject& resolveControl(RunnerContext& cx, const ScriptLine& line, const std::string& word,
                           const std::vector<std::string>& kinds);

class SceneDescription;
// Keeps the numbers of a look for the commands after it.
void rememberLook(RunnerContext& cx, const SceneDescription& screen);

} // namespace zq::app
