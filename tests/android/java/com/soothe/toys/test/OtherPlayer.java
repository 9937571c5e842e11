package com.soothe.toys.test;

import com.soothe.toys.GameHost;

/** A host's own player class, its activity field typed as the interface. */
public final class OtherPlayer {
    public static GameHost activity;

    private OtherPlayer() {}
}
