// Placeholder until this module is written.
#include "render/textures.h"
#include <SFML/Graphics/Image.hpp>
std::shared_ptr<sf::Image> loadImageFile(const std::string&, std::int32_t& w, std::int32_t& h) { w = h = 0; return std::make_shared<sf::Image>(); }
void uploadTexture(std::uint32_t&, const sf::Image&, TextureWrap) {}
void loadTexturePair(const std::string&, CCSprite&, const std::string&, int) {}
void loadTexture(const std::string&, CCSprite&, int) {}
void loadEmptyTexture(CCSprite&) {}
