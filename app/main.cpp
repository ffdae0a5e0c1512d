// edgewise: the game. `edgewise --help` lists the options.
#include "app/CommandLine.h"
#include "app/GameProgram.h"
#include "app/StopSignals.h"

#include <SDL.h>

int main(int argc, char** argv) {
    // The game stops on SIGINT and SIGTERM through its own shutdown; SDL would turn them into a quit
    // event in windowed runs only.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    game::StopSignals::Install();
    auto parsed = game::CommandLine::Parse(argc, argv);
    if (!parsed.options)
        return parsed.exitStatus;
    int status = 0;
    {
        game::GameProgram program(std::move(*parsed.options));
        status = program.Run();
    }
    SDL_Quit();
    return status;
}
