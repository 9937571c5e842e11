package com.soothe.toys.bench;

import com.soothe.toys.GameHost;

/** A host activity that only answers: the cost measured is the call's. */
public final class QuietActivity implements GameHost {
    public int getStatus() { return 0; }
    public boolean getAdProj() { return true; }
    public boolean getReward() { return true; }
    public boolean getOrder() { return false; }
    public String getChannel() { return "vivo"; }
    public int getAge() { return 12; }
    public void changeState(int state) {}
    public void openVideo(int num) {}
    public void pay(int num) {}
    public void exit() {}
    public void clickYS() {}
    public void moreGame() {}
    public void showTip(String text) {}
    public void openNativeIcon(int num) {}
    public void closeNativeIcon() {}
}
