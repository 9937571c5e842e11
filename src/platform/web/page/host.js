// The page as the game's host application: it answers the bridge the way
// the desktop host does. Channel, age, reward and order come from the page's
// address (?channel=vivo&age=12&reward=false&order=true), with the desktop's
// defaults; the rewarded video and the purchase are overlays of the page;
// only the game's own addresses ever open (exactly, https), each in a new tab. The page's
// only way into the game is the bridge's two callbacks.
'use strict';
(function () {
  const config = Object.freeze({
    privacyUrl: 'https://soothe.example.com/privacy-policy/',
    storeUrl: 'https://store.example.com/store/apps/details?id=com.soothe.toys',
    videoSeconds: 5,
  });
  // Written at build time from the game's links (links.js); each still checked here.
  const allowedUrls = Object.freeze((window.SootheLinks || []).filter((u) => typeof u === 'string' && u.startsWith('https://')));

  const query = new URLSearchParams(window.location.search);
  const flag = (name, fallback) => {
    const v = query.get(name);
    if (v === 'true' || v === '1') return true;
    if (v === 'false' || v === '0') return false;
    return fallback;
  };
  const age = Number.parseInt(query.get('age') ?? '', 10);
  const settings = Object.freeze({
    channel: query.get('channel') || 'xiaomi',
    age: Number.isFinite(age) && age >= 0 && age <= 150 ? age : 8,
    reward: flag('reward', true),
    order: flag('order', false),
  });

  const layer = () => document.getElementById('host-layer');
  let overlay = null;  // one host screen at a time, as on the phone

  // The two callbacks the game takes; nothing else reaches it from the page.
  const callbacks = Object.freeze({
    RewardSuccess: () => deliver('RewardSuccess'),
    buySuccess: () => deliver('buySuccess'),
  });
  // The page's loader connects the game once it runs; the first connection stays.
  let toGame = null;
  function deliver(name) {
    console.log('host callback ' + name);
    if (toGame) toGame(name);
  }

  function element(tag, attrs, ...children) {
    const e = document.createElement(tag);
    Object.assign(e, attrs);
    for (const c of children) e.append(c);
    return e;
  }

  function show(card) {
    overlay = element('div', {className: 'overlay'}, card);
    layer().append(overlay);
  }
  function close() {
    if (overlay) overlay.remove();
    overlay = null;
  }

  function showVideo() {
    if (overlay) return;
    const fill = element('div');
    const count = element('div', {className: 'count', textContent: String(config.videoSeconds)});
    const skip = element('button', {className: 'quiet', textContent: '跳过 Skip'});
    show(element('div', {className: 'card video'}, element('div', {textContent: '视频广告 Video'}),
      element('div', {className: 'progress'}, fill), count, skip));
    const start = performance.now();
    let timer = 0;
    const tick = () => {
      const t = Math.min(1, (performance.now() - start) / (config.videoSeconds * 1000));
      fill.style.width = (t * 100).toFixed(1) + '%';
      count.textContent = String(Math.ceil(config.videoSeconds * (1 - t)));
      if (t >= 1) {
        close();
        callbacks.RewardSuccess();
      } else {
        timer = requestAnimationFrame(tick);
      }
    };
    skip.onclick = () => {
      cancelAnimationFrame(timer);
      console.log('host video skipped');
      close();
    };
    timer = requestAnimationFrame(tick);
  }

  function showPay(product) {
    if (overlay) return;
    const ok = element('button', {className: 'confirm', textContent: '购买 Buy'});
    const cancel = element('button', {className: 'quiet', textContent: '取消 Cancel'});
    show(element('div', {className: 'card pay'}, element('div', {textContent: '购买 Purchase #' + product}),
      element('div', {}, cancel, ok)));
    ok.onclick = () => {
      close();
      callbacks.buySuccess();
    };
    cancel.onclick = () => {
      console.log('host pay cancelled');
      close();
    };
  }

  function showTip(text) {
    const tip = element('div', {className: 'tip', textContent: text});
    layer().append(tip);
    setTimeout(() => tip.remove(), 2000);
  }

  function openUrl(url) {
    if (!allowedUrls.includes(url)) {
      console.warn('host refused to open ' + url);
      return false;
    }
    window.open(url, '_blank', 'noopener,noreferrer');
    return true;
  }

  const methods = {
    'void exit': () => {},
    'void clickYS': () => openUrl(config.privacyUrl),
    'void moreGame': () => openUrl(config.storeUrl),
    'void closeNativeIcon': () => {},
    'void openVideo': () => showVideo(),
    'void pay': (n) => showPay(n),
    'void changeState': () => {},
    'void openNativeIcon': () => {},
    'void showTip': (text) => showTip(text),
    'int getAge': () => settings.age,
    'int getStatus': () => 0,
    'bool getReward': () => settings.reward,
    'bool getOrder': () => settings.order,
    'bool getAdProj': () => true,
    'text getChannel': () => settings.channel,
  };

  window.SootheHost = Object.freeze({
    settings,
    config,
    call(kind, method, arg) {
      const m = methods[kind + ' ' + method];
      if (!m) throw new Error('no such method');
      return m(arg);
    },
    openUrl,
    connect(deliverToGame) {
      if (!toGame && typeof deliverToGame === 'function') toGame = deliverToGame;
    },
    // The game has ended; a tap anywhere starts it again, the page stays.
    quit(code) {
      close();
      const ended = element('div', {className: 'overlay ended'},
        element('div', {className: 'card', textContent: '轻触再玩一次 Tap to play again'}));
      ended.addEventListener('click', () => window.location.reload());
      layer().append(ended);
      console.log('host exit ' + code);
    },
  });
})();
