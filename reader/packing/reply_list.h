/*
 * Declares one entry point that takes nothing and returns nothing.
 */
#pragma once
void ShowReplyList();
