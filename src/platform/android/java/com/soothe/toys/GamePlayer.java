package com.soothe.toys;

/**
 * The game inside a host application. The host sets {@link #currentActivity}
 * to its activity (an implementation of {@link GameHost}); the game looks it up
 * anew for every call. The host drives frames and the lifecycle on the game's
 * thread (the GL surface's thread) and sends its two callbacks from any thread.
 */
public final class GamePlayer {
    /** The activity the game calls; the host sets it in onCreate and clears it in onDestroy. */
    public static Object currentActivity;

    private GamePlayer() {}

    /**
     * A callback to the game: object "RewardNode", method "RewardSuccess" (a rewarded video
     * was watched) or "buySuccess" (a purchase went through); the text is not read. From any
     * thread; the game takes it at the start of its next frame.
     */
    public static native void sendMessage(String object, String method, String arg);

    /**
     * Starts the game: the scene data and the built art and sounds in two folders, the
     * prefs in a file of the app's own. On the game's thread. Null, or why it could not.
     */
    public static native String start(String dataDir, String assetDir, String prefsFile);

    /**
     * Ends the game started by start(); on the game's thread, outside a frame. False when
     * refused (from another thread, or from inside a frame).
     */
    public static native boolean stop();

    /**
     * One frame, after realSeconds of real time; on the game's thread. False once the game
     * has ended (it quit, or none was started): the host may finish.
     */
    public static native boolean frame(double realSeconds);

    /** The activity paused: sound off, settings saved. */
    public static native void pause();

    public static native void resume();

    /**
     * The Back key: the pause menu in a toy, one screen back elsewhere. On the game's thread
     * the answer is the game's: false when it has nowhere to go back to (the host may then
     * leave). From another thread it waits for the next frame and answers true.
     */
    public static native boolean back();

    /** The system is short of memory: the game drops pictures it can decode again. */
    public static native void lowMemory();
}
