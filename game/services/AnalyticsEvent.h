#pragma once
// One row of the analytics catalogue: the event's name, its parameter (none, or a name and how the
// value is written) and the services that receive it. A row is called like a function and sends its
// event at once, so the catalogue's rows are the game's operations, one per event.
#include "game/services/AnalyticsEventData.h"

#include <string>

namespace game::AnalyticsEvents {

// The services an event goes to; each of them still only when its switch is on.
struct AnalyticsServices {
    bool facebook = true;
    bool firebase = true;
    bool gameAnalytics = true;
};

// Sends one event as the catalogue describes it (EventsManager does the sending).
void SendCatalogueEvent(const char* name, const AnalyticsEventData& data, AnalyticsServices services);

template <class... Args> class AnalyticsEvent;

template <> class AnalyticsEvent<> {
public:
    constexpr explicit AnalyticsEvent(const char* name, AnalyticsServices services = {})
        : _name(name), _services(services) {}

    void operator()() const { SendCatalogueEvent(_name, {}, _services); }
    constexpr const char* Name() const { return _name; }

private:
    const char* _name;
    AnalyticsServices _services;
};

template <class Arg> class AnalyticsEvent<Arg> {
public:
    using Format = std::string (*)(Arg);

    constexpr AnalyticsEvent(const char* name, const char* parameter, Format format,
                             AnalyticsServices services = {})
        : _name(name), _parameter(parameter), _format(format), _services(services) {}

    void operator()(Arg value) const { SendCatalogueEvent(_name, {{_parameter, _format(value)}}, _services); }
    constexpr const char* Name() const { return _name; }

private:
    const char* _name;
    const char* _parameter;
    Format _format;
    AnalyticsServices _services;
};

} // namespace game::AnalyticsEvents
