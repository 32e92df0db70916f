// The avatar picker's emoji, five groups of sixteen.
export const AVATAR_EMOJI_GROUPS: readonly { id: string; emojis: readonly string[] }[] = [
  { id: 'people', emojis: ['🧙', '🧝', '🧛', '🧜', '🧚', '👤', '👩', '👨', '👸', '🤴', '👻', '🦸', '🦹', '🧞', '🧟', '🥷'] },
  { id: 'creatures', emojis: ['🐉', '🐺', '🦅', '🦉', '🐍', '🦂', '🕷️', '🐴', '🦄', '🐗', '🦊', '🐈\u200d⬛', '🦇', '🐙', '🦖', '🐲'] },
  { id: 'places', emojis: ['🏰', '🏯', '🏚️', '⛪', '🗼', '🏔️', '🌋', '🏝️', '🌲', '🏜️', '🕌', '🏛️', '⛺', '🌃', '🌌', '🗺️'] },
  { id: 'objects', emojis: ['⚔️', '🗡️', '🛡️', '🏹', '🔮', '🗝️', '📜', '📖', '💎', '👑', '🕯️', '⚗️', '🧪', '💀', '🩸', '🜁'] },
  { id: 'symbols', emojis: ['⭐', '🌙', '☀️', '🔥', '❄️', '⚡', '🌊', '🍃', '❤️', '🖤', '💜', '☠️', '✝️', '☯️', '🌀', '✨'] },
];

export const DEFAULT_EMOJI = '✨';
