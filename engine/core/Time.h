#pragma once
// Frame time of the current world: scaled and unscaled, plus the frame count.
namespace engine {

struct Clock {
    float deltaTime = 0;         // scaled time of the current frame, in seconds
    float unscaledDeltaTime = 0; // real time of the current frame
    double time = 0;             // scaled seconds since the world started
    double unscaledTime = 0;
    long frameCount = 0;
    float timeScale = 1;
};

// Static access to the clock of World::Current(), for game code that asks for "frame time".
class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static double TimeSinceStart();
    static double UnscaledTime();
    static long FrameCount();
    static float TimeScale();
    static void SetTimeScale(float scale);
};

} // namespace engine
