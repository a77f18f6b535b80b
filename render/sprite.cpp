// Placeholder until this module is written.
#include "render/sprite.h"
void CCSprite::loadGameData(double, double) {}
void CCSprite::buildQuad(double, double) {}
void CCSprite::drawQuad(int, float, float, float, float) {}
void CCSprite::setTexTransform(float, float, float, float) {}
void CCSprite::useProgram(int index) { currentProgram = index; }
void CCSprite::setAlpha(float) {}
void CCSprite::showStatusText(const char*) {}
