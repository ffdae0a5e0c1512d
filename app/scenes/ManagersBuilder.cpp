/*
 * Creates the game's long-running services, one named object each, and starts analytics once they
 * are all in place. SoundsManager is the only one with children: it gets the master mixer and four
 * audio sources. The connection manager also needs a setting, its probe address, while the others
 * are added as they are.
 */
#include "app/scenes/ManagersBuilder.h"

#include "engine/core/World.h"
#include "engine/platform/AudioMixer.h"
#include "engine/platform/AudioSource.h"
#include "game/audio/SoundsManager.h"
#include "game/core/Config.h"
#include "game/online/PlayFabClientAPI.h"
#include "game/online/PlayFabManager.h"
#include "game/profile/DailyRewardManager.h"
#include "game/profile/NotificationsScheduler.h"
#include "game/profile/TimeWatcher.h"
#include "game/services/AdsManager.h"
#include "game/services/CrashlyticsInit.h"
#include "game/services/EventsManager.h"
#include "game/services/InternetConnectionManager.h"

namespace game {

using engine::GameObject;
using engine::platform::AudioMixer;
using engine::platform::AudioSource;

namespace {
// Each source lives on its own child object and is assigned to a mixer group by name, so the
// group's level applies to whatever it plays.
AudioSource& Source(GameObject& parent, const char* name, const char* group) {
    auto& source = parent.GetWorld().CreateObject(name, &parent).AddComponent<AudioSource>();
    source.group = group;
    return source;
}
} // namespace

void ManagersBuilder::Build(engine::World& world) {
    // The batch stays open until Build returns, so the setters below and the analytics start all
    // run inside it.
    engine::World::CreationBatch batch(world);

    GameObject& soundsObject = world.CreateObject("SoundsManager");
    auto& sounds = soundsObject.AddComponent<SoundsManager>();
    sounds.SetMasterMixer(&AudioMixer::Master());
    // Three sources share the sounds group and only music has its own, so music can be turned down
    // without touching the effects. Separate sources also let a click, a move and a match sound
    // overlap.
    sounds.SetUIAudio(&Source(soundsObject, "UIAudio", AudioMixer::SOUNDS_GROUP));
    sounds.SetGameInteractionAudio(&Source(soundsObject, "GameInteractionAudio", AudioMixer::SOUNDS_GROUP));
    sounds.SetGameSoundsAudio(&Source(soundsObject, "GameSoundsAudio", AudioMixer::SOUNDS_GROUP));
    sounds.SetMusicAudio(&Source(soundsObject, "MusicAudio", AudioMixer::MUSIC_GROUP));

    world.CreateObject("AdsManager").AddComponent<AdsManager>();
    world.CreateObject("CrashlyticsInit").AddComponent<CrashlyticsInit>();
    // The address is worked out once, here, from the current configuration and the PlayFab base
    // address, so both must be settled before Build runs. Later changes to them do not reach the
    // manager by this route.
    world.CreateObject("InternetConnectionManager")
        .AddComponent<InternetConnectionManager>()
        .SetUrl(Config::Current().ConnectivityProbeUrl(PlayFabClientAPI::BaseUrl()));
    world.CreateObject("PlayFabManager").AddComponent<PlayFabManager>();
    world.CreateObject("TimeWatcher").AddComponent<TimeWatcher>();
    world.CreateObject("DailyRewardManager").AddComponent<DailyRewardManager>();
    world.CreateObject("NotificationsScheduler").AddComponent<NotificationsScheduler>();

    // Kept last so that every manager object above already exists when analytics starts.
    AnalyticsEvents::EventsManager::InitializeAnalyticsEvents();
}

} // namespace game
