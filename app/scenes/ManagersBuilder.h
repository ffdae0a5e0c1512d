#pragma once
// The game's scene-wide managers that have no picture: the sounds manager with its sources (interface
// clicks, board clicks and match results in the sound-effects group, the music loop in the music
// group), the ads start-up and the Firebase start-up; the analytics start-up; and the match's slots
// for sounds and analytics, which these managers fill.
//
//   SoundsManager                UIAudio, GameInteractionAudio, GameSoundsAudio, MusicAudio
//   AdsManager
//   CrashlyticsInit
namespace engine {
class World;
}

namespace game {

class ManagersBuilder {
public:
    ManagersBuilder() = delete;
    // Call inside the scene's creation batch.
    static void Build(engine::World& world);
};

} // namespace game
