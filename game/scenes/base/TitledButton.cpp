/*
 * Builds a picture button and gives its title the shared font, colour and place.
 */
#include "game/scenes/base/TitledButton.h"

#include "engine/label/Label.h"
#include "engine/ui/Button.h"
#include "game/app/GameManager.h"

engine::ui::Button* createTitledButton(const char* picture, const char* title) {
    engine::ui::Button* button = engine::ui::Button::create(picture);
    button->setTitleText(title);
    button->setTitleColor({163, 50, 22});
    button->setTitleFontName(GameManager::FILE_FONT_NAME);
    button->setTitleFontSize(24);
    const engine::Size size = button->getContentSize();
    // Measured from the button's own size: on a picture 100 high the title's centre stands at 55,
    // 5 above the middle.
    if (engine::Label* label = button->getTitleLabel()) label->setPosition(size.width * 0.5f, size.height * 0.55f);
    return button;
}
