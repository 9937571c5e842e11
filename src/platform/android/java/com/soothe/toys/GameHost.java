package com.soothe.toys;

/**
 * What the host activity offers the game. The game calls these by name and
 * signature on {@link GamePlayer#currentActivity}, on the game's thread; each
 * should return quickly (show the host's screens asynchronously).
 */
public interface GameHost {
    int getStatus();

    boolean getAdProj();

    /** Whether a rewarded video can be shown now. */
    boolean getReward();

    /** Whether purchases are offered. */
    boolean getOrder();

    /** The store channel: "oppo", "vivo", "overseas", "none", "hwedu" or another. */
    String getChannel();

    /** The player's age in years. */
    int getAge();

    /** The screen shown: 1 main menu, 2 a game scene, 3 a toy completed, 4 paused, 5 level selection, 6 a coin purchase failed. */
    void changeState(int state);

    /** Plays rewarded video slot num; when it has been watched, sends "RewardSuccess". */
    void openVideo(int num);

    /** Buys product num; when it has gone through, sends "buySuccess". */
    void pay(int num);

    void exit();

    /** Shows the privacy policy. */
    void clickYS();

    void moreGame();

    void showTip(String text);

    void openNativeIcon(int num);

    void closeNativeIcon();

    /**
     * A short vibration for a toy's moment (a crunch, a snip, the coins), in
     * milliseconds; never while the game's sound is off. A host with the
     * VIBRATE permission passes it to the system's vibrator.
     */
    default void vibrate(int milliseconds) {}
}
