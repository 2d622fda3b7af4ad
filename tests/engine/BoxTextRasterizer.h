#pragma once
// A TextRasterizer for tests: every character is a box of half the font size wide and
// the font size high, so text sizes are known exactly. Like the real one it fails on
// empty text; it records every definition it was asked to render.
#include <vector>

#include "engine/RenderBackend.h"

class BoxTextRasterizer : public engine::TextRasterizer {
public:
    bool renderText(const engine::TextDefinition& def, engine::TextureHandle& out) override;
    const std::vector<engine::TextDefinition>& requests() const { return m_requests; }

private:
    std::vector<engine::TextDefinition> m_requests;
};
