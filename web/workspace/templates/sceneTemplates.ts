// The built-in kinds of scene: the beat each one serves, where it sits in the
// story, and the guidance handed to the AI when a scene is written from it.

export const TEMPLATE_GENRES = ['general', 'fantasy', 'romance', 'mystery', 'thriller', 'horror', 'sci-fi', 'literary'] as const;
export type TemplateGenre = (typeof TEMPLATE_GENRES)[number];
export type TemplateAct = '1' | '2' | '3' | 'any';

export interface SceneTemplate {
  id: string;
  title: string;
  genre: string[];
  act: TemplateAct;
  mood: string;
  pov: 'any' | 'first';
  beat: string;
  wordRange: [number, number];
  tags: string[];
  summary: string;
  sampleOpener: string;
  outcome: string;
  promptFragments: string[];
  isCustom?: boolean;
  createdAt?: string;
  projectId?: string;
  sourceSceneId?: string;
}

/** Moods with a dot colour of their own; every other mood shows the default. */
export const templateMoods: Readonly<Record<string, string>> = {
  tense: '#ef4444',
  hopeful: '#10b981',
  romantic: '#ec4899',
  melancholic: '#8b5cf6',
  mysterious: '#6366f1',
  triumphant: '#f59e0b',
  foreboding: '#dc2626',
  intimate: '#f472b6',
  desperate: '#b45309',
  'action-packed': '#f97316',
  confrontational: '#e11d48',
  revelatory: '#0ea5e9',
  eerie: '#7c3aed',
  comedic: '#84cc16',
  reflective: '#94a3b8',
  surreal: '#a78bfa',
};

/** The `data-mood` of a mood dot: the mood when it has its own colour. */
export function moodKey(mood: string): string | undefined {
  const key = mood.toLowerCase();
  return Object.hasOwn(templateMoods, key) ? key : undefined;
}

type Row = [
  id: string, title: string, genre: string, act: TemplateAct, mood: string, pov: 'any' | 'first', beat: string, words: [number, number],
  tags: string, summary: string, opener: string, outcome: string, fragments: [string, string, string, string],
];

const ROWS: Row[] = [
  ['tpl-opening-hook', 'Opening Hook', 'general', '1', 'tense', 'any', 'status quo disruption', [300, 700], 'opening, hook, in medias res',
    'Drop the reader into a charged moment that immediately establishes voice, stakes, and world.',
    'The night I burned down the library, I was looking for a different kind of fire.',
    "Reader is hooked; protagonist's voice and core conflict are established.",
    ['Open in the middle of a tense or unusual moment', 'Establish voice strongly in the first paragraph', 'Plant one unexplained detail that creates mystery', 'End on a line that demands the reader continue']],
  ['tpl-inciting-incident', 'Inciting Incident', 'general', '1', 'urgent', 'any', 'inciting incident', [500, 1000], 'inciting, catalyst, change',
    'The event that breaks the ordinary world and forces the protagonist to respond.',
    'The letter had no stamp, which meant someone had walked it to my door.',
    'The protagonist can no longer go back to how things were.',
    ['Show the ordinary world for a moment before it breaks', 'Make the disruption concrete and specific', "Let the protagonist's first reaction reveal character", 'Close with a question the story must answer']],
  ['tpl-mentor-meeting', 'Meeting the Mentor', 'general, fantasy', '1', 'curious', 'any', 'mentor introduction', [600, 1200], 'mentor, guidance, wisdom',
    'The protagonist meets someone who can teach them what they need, at a price.',
    'She was the only person in the tavern who did not look up when the door slammed.',
    'A guide is introduced and the first lesson, or refusal, is given.',
    ['Give the mentor a flaw or secret of their own', 'Let the first exchange be a test', 'Show what the mentor knows through action, not lecture', 'Hint at the cost of accepting help']],
  ['tpl-threshold-crossing', 'Crossing the Threshold', 'general, fantasy, thriller', '1', 'determined', 'any', 'threshold crossing', [500, 900], 'threshold, departure, commitment',
    'The protagonist commits and steps into the unknown world of the story.',
    'The gate closed behind us with a sound like a held breath let go.',
    'The protagonist has left safety behind and cannot easily return.',
    ['Make the moment of commitment a clear choice', 'Contrast the old world with the new on arrival', 'Show what the protagonist leaves behind', 'Introduce the first rule of the new world']],
  ['tpl-allies-enemies', 'Allies and Enemies', 'general', '2', 'tense', 'any', 'tests and allies', [600, 1200], 'allies, enemies, trust',
    'New faces are sorted into friends and foes while the protagonist is tested.',
    'By the third day I knew which of them would run, and which would stay to watch me fall.',
    'The protagonist knows who stands with them, and one assumption is wrong.',
    ['Give each new character a clear want', 'Test the protagonist with a small, telling challenge', 'Let one ally seem like an enemy, or the reverse', 'End with a shifted balance of trust']],
  ['tpl-midpoint-reversal', 'Midpoint Reversal', 'general, thriller, mystery', '2', 'shocking', 'any', 'midpoint', [700, 1400], 'midpoint, reversal, revelation',
    'A revelation turns the story around and changes what the protagonist is fighting for.',
    'Everything I had done for a year had been for the wrong side.',
    'The goal or understanding of the story changes decisively.',
    ['Build toward an apparent victory or defeat', 'Reveal information that reframes earlier events', 'Show the emotional impact before the practical one', 'Set a new, harder direction for the second half']],
  ['tpl-approach-dark-cave', 'Approach to the Dark Cave', 'general, fantasy, thriller', '2', 'dread', 'any', 'approach to inmost cave', [500, 1000], 'approach, preparation, dread',
    'The protagonist closes in on the place of greatest danger and prepares for it.',
    'We could smell the river long before we saw the fortress on its bank.',
    'The protagonist stands at the edge of the ordeal, ready or not.',
    ['Slow the pace and let dread build', 'Show preparation and what it reveals about the team', 'Surface a doubt the protagonist has been avoiding', 'End at the threshold of the danger']],
  ['tpl-ordeal', 'The Ordeal', 'general', '2', 'crisis', 'any', 'ordeal', [800, 1600], 'ordeal, crisis, survival',
    'The protagonist faces their greatest test so far and something is lost.',
    'The floor gave way, and for a moment the only sound was my own name in my mouth.',
    'The protagonist survives the crisis, changed and marked by it.',
    ['Put the protagonist at real risk of failure', 'Force a choice between two things they value', 'Let something or someone be truly lost', 'Show the first sign of inner change']],
  ['tpl-dark-night-soul', 'Dark Night of the Soul', 'general', '3', 'despair', 'any', 'dark night of the soul', [500, 1000], 'despair, loss, turning point',
    'At the lowest point the protagonist confronts what they have lost and why.',
    'I sat on the kitchen floor until the light through the window went from grey to nothing.',
    'The protagonist finds the truth or resolve that carries them into the finale.',
    ['Let the protagonist feel the full weight of defeat', 'Bring back an image or line from earlier in the story', 'Avoid rescue from outside; the shift comes from within', 'End with a small, decisive movement forward']],
  ['tpl-climax', 'Climax', 'general', '3', 'high-stakes', 'any', 'climax', [900, 2000], 'climax, confrontation, resolution',
    'The central conflict comes to its head and the protagonist acts on everything they have learned.',
    'There was only one door left, and she was standing in front of it.',
    'The main conflict is decided by the protagonist\'s own choice.',
    ['Bring protagonist and antagonist face to face', 'Make the decisive action cost the protagonist something', 'Pay off setups planted earlier', 'Resolve the external and inner conflict together']],
  ['tpl-denouement', 'Denouement', 'general', '3', 'reflective', 'any', 'return with elixir', [300, 700], 'denouement, return, aftermath',
    'After the climax the protagonist returns, and we see what has changed.',
    'The bakery on the corner still opened at six, as if nothing had happened at all.',
    'Loose threads settle and the new normal is shown.',
    ['Echo the opening to show the change', 'Give secondary characters a brief, fitting close', 'Keep it short and let images carry the meaning', 'End on a quiet, resonant line']],
  ['tpl-romance-meet-cute', 'Meet-Cute', 'romance, general', '1', 'electric', 'any', 'first meeting', [500, 1000], 'romance, meeting, chemistry',
    'Two future lovers collide in a memorable, charged first encounter.',
    'He was holding my umbrella, which would have been fine if I had not still been holding it too.',
    'Attraction and friction are established between the pair.',
    ['Create an unusual or awkward circumstance for the meeting', 'Give both characters a distinct voice at once', 'Balance attraction with a clear obstacle', 'End with a reason they must meet again']],
  ['tpl-romance-false-start', 'Almost — The False Start', 'romance', '2', 'bittersweet', 'any', 'first false kiss / almost moment', [600, 1100], 'romance, almost, interruption',
    'The pair nearly come together, and something pulls them back.',
    'Her hand was on my collar when the phone began to ring in the other room.',
    'Desire is undeniable, and the reason they are not together is sharper.',
    ['Build intimacy slowly through small gestures', 'Let the interruption come from inside one of them', 'Show each character misreading the other', 'Leave the tension higher than before']],
  ['tpl-romance-climax', 'The Confession', 'romance', '3', 'vulnerable', 'any', 'romantic climax', [600, 1200], 'romance, confession, vulnerability',
    'One lover finally says what they feel, and risks everything on it.',
    'I had rehearsed it a hundred times, and none of the versions started with an apology.',
    'The relationship is declared and its future is decided.',
    ['Strip away the defences the character has kept all story', 'Make the confession specific, not generic', 'Let the response be surprising but earned', 'Ground the emotion in a physical detail']],
  ['tpl-mystery-crime-scene', 'The Crime Scene', 'mystery, thriller', '1', 'clinical', 'any', 'crime discovery', [600, 1100], 'mystery, crime, clues',
    'The investigator examines the scene where the mystery begins.',
    'The body had been arranged, which told me the killer wanted an audience.',
    'The central question is posed and the first clues are laid.',
    ['Describe the scene through the investigator\'s trained eye', 'Hide one real clue among plausible distractions', 'Show the investigator\'s method and personality', 'End with a detail that does not fit']],
  ['tpl-mystery-interrogation', 'The Interrogation', 'mystery, thriller', '2', 'tense', 'any', 'witness / suspect interview', [600, 1200], 'interrogation, suspect, lies',
    'The investigator questions a witness or suspect who is hiding something.',
    'He answered every question, which was the first thing that made me suspicious.',
    'New information emerges and a lie is exposed or planted.',
    ['Give the suspect a reason to lie that is not guilt', 'Let power shift during the conversation', 'Reveal character through evasions and tells', 'Close with a new lead or a new doubt']],
  ['tpl-mystery-revelation', 'The Revelation', 'mystery', '3', 'revelatory', 'any', 'unmasking / solution', [800, 1500], 'mystery, solution, unmasking',
    'The truth is revealed and the pieces fall into place for the reader.',
    'It was the teacup, in the end — the one nobody had thought to wash.',
    'The mystery is solved fairly, using clues the reader has seen.',
    ['Gather the key players or confront the culprit', 'Walk through the reasoning with clues already shown', 'Give the culprit a human motive', 'Let the solution cost the investigator something']],
  ['tpl-fantasy-world-reveal', 'World Reveal', 'fantasy, sci-fi', '1', 'wonder', 'any', 'special world introduction', [700, 1300], 'world, reveal, wonder',
    'The reader sees the story\'s extraordinary world in full for the first time.',
    'The city hung from the underside of the cliff like frost from a branch.',
    'The world\'s scale, rules and appeal are established through a character\'s eyes.',
    ['Filter the world through one character\'s emotions', 'Choose three vivid, specific details over many general ones', 'Hint at a rule or danger of the world', 'Let wonder be mixed with unease']],
  ['tpl-fantasy-magic-reveal', 'First Magic', 'fantasy', '1', 'awe', 'any', 'power discovery', [600, 1100], 'magic, discovery, power',
    'A character uses or witnesses magic for the first time.',
    'The candle went out, and then every candle in the house went out after it.',
    'The magic system is introduced with a clear cost or limit.',
    ['Make the first magic physical and sensory', 'Show a cost or consequence immediately', 'Let the character react with fear as well as awe', 'Suggest that the power is larger than it seems']],
  ['tpl-fantasy-battle-preparation', 'Eve of Battle', 'fantasy, thriller', '2', 'solemn', 'any', 'battle preparation', [600, 1100], 'battle, preparation, camaraderie',
    'On the night before the battle, the characters face what tomorrow may bring.',
    'Nobody slept, but we all pretended to, out of kindness.',
    'Bonds are deepened and the stakes of the battle are felt personally.',
    ['Show quiet rituals of preparation', 'Let characters say what they might not get to say later', 'Contrast calm surface with inner fear', 'End with a sign that the battle has begun or is near']],
  ['tpl-thriller-chase', 'The Chase', 'thriller, mystery', '2', 'adrenaline', 'any', 'chase / pursuit', [600, 1000], 'chase, pursuit, speed',
    'A pursuit at full speed, where every decision is made in a second.',
    'I took the stairs three at a time and heard him take them four.',
    'The chase ends in escape, capture or a costly compromise.',
    ['Use short sentences and concrete movement', 'Put obstacles in the way that reveal the setting', 'Force a split-second choice with consequences', 'End with a change in who holds the advantage']],
  ['tpl-thriller-betrayal', 'The Betrayal', 'thriller, mystery, general', '2', 'devastating', 'any', 'betrayal', [600, 1100], 'betrayal, trust, reversal',
    'Someone the protagonist trusted turns against them.',
    'He handed me the coffee the way he always did, and I knew before I tasted it.',
    'Trust is broken and the protagonist is more alone than before.',
    ['Plant the betrayer\'s reasons so they feel inevitable', 'Let the moment of discovery be quiet', 'Show the betrayer\'s own view of what they did', 'Leave the protagonist with an immediate problem']],
  ['tpl-horror-first-dread', 'First Dread', 'horror', '1', 'unsettling', 'any', 'inciting dread', [400, 900], 'horror, dread, wrongness',
    'The first sign that something is deeply wrong in an ordinary place.',
    'The dog would not go past the bottom of the stairs any more.',
    'Unease is planted and the reader knows the threat is real.',
    ['Start in safety and normal routine', 'Introduce one small detail that is wrong', 'Let the character explain it away', 'End with a detail that cannot be explained']],
  ['tpl-horror-confrontation', 'Confrontation', 'horror', '3', 'terror', 'any', 'horror climax', [700, 1300], 'horror, confrontation, terror',
    'The protagonist finally faces the horror directly.',
    'It had been waiting in the cellar all along, and it had learned my voice.',
    'The horror is confronted, defeated, escaped or embraced at a cost.',
    ['Reveal the threat more fully but keep some mystery', 'Turn the protagonist\'s fear into action', 'Use the setting against the protagonist', 'Leave a trace of the horror behind']],
  ['tpl-flashback', 'Flashback', 'general, literary', 'any', 'nostalgic', 'any', 'backstory reveal', [500, 1000], 'flashback, memory, backstory',
    'A scene from the past that explains something in the present.',
    'That summer the river was so low we could walk across it to the island.',
    'The past event illuminates a present motive or wound.',
    ['Enter the memory through a sensory trigger', 'Make the past scene vivid and complete in itself', 'Reveal one thing the present characters do not know', 'Return to the present changed by the memory']],
  ['tpl-internal-monologue', 'Internal Reckoning', 'general, literary', 'any', 'introspective', 'first', 'reflection / decision', [400, 800], 'reflection, decision, interior',
    'A character thinks through what has happened and decides what to do.',
    'I keep telling myself I had no choice, and I keep not believing it.',
    'The character reaches a decision that drives the next events.',
    ['Stay close inside the character\'s thoughts', 'Let them argue with themselves honestly', 'Anchor the thinking in a physical place', 'End with a clear decision or action']],
  ['tpl-quiet-moment', 'Quiet Scene', 'general, literary, romance', 'any', 'tender', 'any', 'breathing room', [300, 700], 'quiet, tender, pause',
    'A calm moment between storms where characters simply are together.',
    'We ate the oranges on the back step, saying nothing, which was the best thing either of us said all week.',
    'Relationships deepen and the reader rests before the next rise.',
    ['Keep the stakes low on the surface', 'Let small gestures carry feeling', 'Slip in a hint of what is coming', 'End softly, without a cliffhanger']],
  ['tpl-world-building-dialogue', 'World Through Conversation', 'fantasy, sci-fi, general', 'any', 'curious', 'any', 'exposition via dialogue', [500, 900], 'world, dialogue, exposition',
    'The world is revealed through a natural conversation between characters.',
    '"You\'ve never seen a tithe-ship?" she said, as if I had told her I had never seen the sky.',
    'The reader learns key facts about the world without a lecture.',
    ['Give the characters a reason to talk about the world', 'Let disagreement reveal more than agreement', 'Keep each line doing double duty with character', 'Leave one question about the world open']],
];

export const builtInSceneTemplates: readonly SceneTemplate[] = ROWS.map(([id, title, genre, act, mood, pov, beat, wordRange, tags, summary, sampleOpener, outcome, promptFragments]) => ({
  id,
  title,
  genre: genre.split(', '),
  act,
  mood,
  pov,
  beat,
  wordRange,
  tags: tags.split(', '),
  summary,
  sampleOpener,
  outcome,
  promptFragments,
}));
