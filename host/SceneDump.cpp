#include "SceneDump.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>

#include "engine/platform/Log.h"

namespace {

// Two decimals keep the files readable and stable against float noise.
double tidy(float value)
{
    return std::round(static_cast<double>(value) * 100.0) / 100.0;
}

}  // namespace

engine::Rect SceneDump::windowBox(const engine::Node* node, float surfaceHeight)
{
    engine::Rect world = node->getWorldBoundingBox();
    return engine::Rect(world.getMinX(), surfaceHeight - world.getMaxY(), world.size.width, world.size.height);
}

Json::Value SceneDump::nodeToJson(const engine::Node* node, float surfaceHeight)
{
    Json::Value out(Json::objectValue);
    out["class"] = node->className();
    out["tag"] = node->getTag();
    out["name"] = node->getName();
    out["texture"] = node->dumpTexture();
    out["text"] = node->dumpText();
    out["visible"] = node->isVisible();
    out["opacity"] = static_cast<int>(node->getOpacity());
    engine::Rect box = windowBox(node, surfaceHeight);
    Json::Value boxValue(Json::arrayValue);
    for (float v : {box.origin.x, box.origin.y, box.size.width, box.size.height})
        boxValue.append(tidy(v));
    out["box"] = boxValue;
    Json::Value children(Json::arrayValue);
    for (const engine::Node* child : node->getChildren())
        children.append(nodeToJson(child, surfaceHeight));
    out["children"] = children;
    return out;
}

bool SceneDump::write(const engine::Node* root, float surfaceHeight, const std::string& path)
{
    Json::Value tree = root ? nodeToJson(root, surfaceHeight) : Json::Value(Json::objectValue);
    Json::StreamWriterBuilder builder;
    builder["indentation"] = " ";
    builder["emitUTF8"] = true;
    builder["precision"] = 2;
    builder["precisionType"] = "decimal";
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        engine::log("dump: cannot write %s", path.c_str());
        return false;
    }
    std::unique_ptr<Json::StreamWriter> writer(builder.newStreamWriter());
    writer->write(tree, &file);
    file << '\n';
    file.flush();
    if (!file) {
        engine::log("dump: cannot write %s", path.c_str());
        return false;
    }
    return true;
}
