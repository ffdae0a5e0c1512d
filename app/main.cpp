// edgewise: the game. `edgewise --help` lists the options.
#include "app/CommandLine.h"
#include "app/GameProgram.h"

#include <SDL.h>

int main(int argc, char** argv) {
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
