// Scene and template files: JSON under assets/.
//
//   { "objects": [ OBJECT, ... ] }                         a scene, or a template (its first object is the
//   root)
//
//   OBJECT = {
//     "id": 12,                     stable id, unique in the file; references use it
//     "name": "Cursor", "tag": "Pointer", "layer": "MiddleCamera", "active": true,
//     "transform": { "position": [x,y,z], "rotation": [ex,ey,ez], "scale": [x,y,z] },
//     "rect": { "anchorMin": [0,0], "anchorMax": [1,1], "pivot": [0.5,0.5], "sizeDelta": [w,h],
//               "anchoredPosition": [x,y], "z": 0, "rotation": [..], "scale": [..] },  makes it a
//               RectTransform
//     "components": [ { "type": "SpriteRenderer", "id": 13, "sortingOrder": 3, "sprite": "art/x.svg" }, ...
//     ], "children": [ OBJECT, ... ]
//   }
//   or an instance of a template:  { "template": "templates/Tool.json", "id": 40, "name": "...",
//                                    "active": false, "transform": {...}, "rect": {...} }
//
//   Settings are the component's reflected fields by name. References: a bare id or {"ref": id} for
//   an object or component of this file (an object id given for a component setting takes that
//   object's component of the setting's type); {"template": "templates/x.json"} for a template's
//   root, {"template": "...", "ref": id} for something inside it. Assets by path under assets/:
//   "art/ui/pencil.svg" or {"path": "...", "pixelsPerUnit": 100, "pivot": [0.5,0.5], "size": [w,h]}.
//   Colours: [r,g,b,a] floats or "#rrggbb[aa]". Events: [{"target": id, "method": "Name", "arg": ...}].
//
// Every problem (unreadable file, unknown component type, bad setting, missing reference) is a log
// line naming the file, the object and the field; only that item is skipped. A file that cannot be
// used at all (missing, not JSON, no 'objects' list) builds nothing.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class World;
class SceneObject;

class SceneFile {
public:
    class Document; // a scene file read and checked, not built yet
    // Reads a scene file without building anything: null when it cannot be used at all, with the
    // reason (naming the file) in `error`. A scene load reads first, so such a file leaves the
    // current scene standing.
    static std::shared_ptr<const Document> ReadScene(const std::string& assetPath, std::string& error);
    static std::vector<SceneObject*> BuildScene(World& world, const Document& doc);
    // Reads and builds the scene's objects as roots of the world (hooks are the caller's job).
    static std::vector<SceneObject*> LoadScene(World& world, const std::string& assetPath);
    // The root of a template file, loaded once per world and kept apart from the scene.
    static SceneObject* LoadTemplate(World& world, const std::string& assetPath);
    // Builds objects from JSON text (tests); `file` names it in log lines.
    static std::vector<SceneObject*> LoadSceneText(World& world, const std::string& text,
                                                   const std::string& file);
    static void ForgetTemplates(World& world);
};

} // namespace Engine
