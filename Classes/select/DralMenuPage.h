#pragma once
// The first scene and the bottom of the scene stack: the title, the three category
// buttons (classic, normal, hard → category ids 1, 2, 4), the sound switch in the
// lower-left corner and the rain drawn over it all. The device's back key ends the
// process at once. design_toggled opens design mode's level list where the build has
// one; no item is bound to it.
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Types.h"

namespace engine {
class ParticleLayer;
}

class DralMenuPage : public engine::Layer {
public:
    static engine::Scene* scene();
    static DralMenuPage* create();
    // Starts decoding the pictures of the menu's first frame on other threads, so they
    // are ready when the menu is made and drawn (the start reads the level data first).
    static void decodePicturesAhead();
    ~DralMenuPage() override;
    bool init() override;

    void classic_toggled(engine::RefCounted* sender);
    void normal_toggled(engine::RefCounted* sender);
    void hard_toggled(engine::RefCounted* sender);
    void design_toggled(engine::RefCounted* sender);
    void voice_toggled(engine::RefCounted* sender);
    void menuCloseCallBack(engine::RefCounted* sender);

    void onBackKey() override;
    void onMenuKey() override;

    engine::ParticleLayer* getParticleLayer() const { return m_particleLayer; }

private:
    void addTitle(float& y);
    // Returns the height left below the category buttons.
    float addCategoryMenu(float y);
    void addSoundSwitch();
    void addRain();
    void openCategory(int catid);

    engine::Size m_visibleSize;                        // read at initialisation
    engine::ParticleLayer* m_particleLayer = nullptr;  // child; cleared on destruction
};
