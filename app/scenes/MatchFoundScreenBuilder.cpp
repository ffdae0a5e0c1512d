#include "app/scenes/MatchFoundScreenBuilder.h"

#include "app/scenes/SceneColors.h"
#include "app/scenes/ScreenWidgets.h"
#include "engine/core/World.h"
#include "engine/ui/ControlGroup.h"
#include "game/online/MatchFoundScreen.h"
#include "game/online/SpinningCoinAnimation.h"
#include "game/shell/WidgetBuilders.h"

namespace game {

using namespace engine;
using namespace engine::ui;
namespace sw = ScreenWidgets;
namespace wb = WidgetBuilders;

namespace {

constexpr Vec2 COIN_SIZE{360, 360};

Image& CoinPart(GameObject& coin, const std::string& name, const std::string& sprite) {
    auto& image = wb::BuildRect(coin, name, COIN_SIZE).GetGameObject().AddComponent<Image>();
    image.SetSprite(sprite);
    image.SetRaycastTarget(false);
    return image;
}

SpinningCoinAnimation& Coin(GameObject& screen) {
    GameObject& coin = wb::BuildRect(screen, "Coin", COIN_SIZE, {0, -170}).GetGameObject();
    SpinningCoinAnimation::Parts parts;
    // Drawn back to front by the coin itself; the faces get the sides' skins when it is tossed.
    parts.playerTokenSprite = &CoinPart(coin, "PlayerFace", "Tokens/YellowToken");
    parts.playerTokenWall = &CoinPart(coin, "PlayerRim", "CoinEdge");
    parts.opponentTokenWall = &CoinPart(coin, "OpponentRim", "CoinEdge");
    parts.opponentTokenSprite = &CoinPart(coin, "OpponentFace", "Tokens/RedToken");
    auto& animation = coin.AddComponent<SpinningCoinAnimation>();
    animation.SetParts(parts);
    return animation;
}

} // namespace

MatchFoundScreen& MatchFoundScreenBuilder::Build(GameObject& parent) {
    GameObject& screen = wb::BuildStretched(parent, "MatchFoundScreen").GetGameObject();
    sw::Background(screen, 700, 300);
    sw::Text(screen, "Title", "Match Found!", 100, {900, 150}, {0, 700}, sw::GOLD, true);

    // Nicknames of up to 25 characters: each has the screen's width and shrinks when long.
    GameObject& names = wb::BuildRect(screen, "Nicknames", {1000, 420}, {0, 330}).GetGameObject();
    auto& group = names.AddComponent<ControlGroup>();
    auto nickname = [&](const std::string& name, float y, Color color) -> Label& {
        auto& label = sw::Text(names, name, "", 72, {980, 110}, {0, y}, color, true);
        label.SetWrap(false);
        label.SetBestFit(true, wb::MIN_TEXT_SIZE, 72);
        return label;
    };
    auto& player = nickname("PlayerNickname", 140, sw::GOLD);
    sw::Text(names, "Versus", "vs", 56, {300, 90}, {0, 0}, SceneColors::SOFT_TEXT);
    auto& opponent = nickname("OpponentNickname", -140, Color::FromRGBA8(255, 120, 110));

    auto& coin = Coin(screen);

    // Rich text: the nickname in its side's colour, then " starts!". Narrow enough that it stays on the
    // screen while it swells to 1.2 times its size.
    auto& starts =
        sw::Text(screen, "PlayerStartsText", "", 72, {760, 150}, {0, -560}, SceneColors::LIGHT_TEXT, true);
    starts.SetWrap(false);
    starts.SetBestFit(true, wb::MIN_TEXT_SIZE, 72);

    auto& found = screen.AddComponent<MatchFoundScreen>();
    MatchFoundScreen::Parts parts;
    parts.playerNicknameText = &player;
    parts.opponentNicknameText = &opponent;
    parts.playerXStartsText = &starts;
    parts.nicknamesGroup = &group;
    parts.coinAnimation = &coin;
    found.SetParts(parts);
    return found;
}

} // namespace game
