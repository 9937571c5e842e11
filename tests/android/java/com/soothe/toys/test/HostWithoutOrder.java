package com.soothe.toys.test;

import java.util.ArrayList;
import java.util.List;

/** An older host activity: it has no getOrder. */
public class HostWithoutOrder {
    public final List<String> calls = new ArrayList<>();

    public boolean getReward() {
        calls.add("getReward");
        return true;
    }

    public String getChannel() {
        calls.add("getChannel");
        return "vivo";
    }

    public int getAge() {
        calls.add("getAge");
        return 18;
    }

    public void exit() {
        calls.add("exit");
    }
}
