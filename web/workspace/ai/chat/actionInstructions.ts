// What the chat's system prompt tells the model about the actions it may add
// after its prose reply.
const json = (value: unknown) => JSON.stringify(value);

export const CHAT_ACTION_INSTRUCTIONS = [
  `When the user asks to map, visualize, draw, or brainstorm on the canvas, after your prose reply emit a JSON object (optionally fenced) shaped like ${json({
    type: 'canvas.add_nodes',
    nodes: [{ label: '...', description: '...', type: 'idea|character|scene|question|custom', group: '...' }],
    edges: [{ from: 0, to: 1, label: 'verb' }],
  })}. Every node needs a non-empty group. No fixed node count.`,
  `When the user asks you to remember something about voice, canon, plot, characters, or decisions, after your prose reply emit JSON shaped like ${json({
    type: 'memory.update',
    sections: { 'Voice & tone': '...' },
    reason: 'one short sentence',
  })}. Only include sections that actually change. Never write memory without that JSON.`,
  `When the user asks to write, continue, rewrite, expand, or describe scene text, after your prose reply emit JSON with the draft in content, e.g. ${json({
    type: 'text.write',
    mode: 'continue',
    prompt: 'short brief',
    content: 'full draft text',
  })} or ${json({ type: 'text.rephrase', selection: 'original', instruction: '...', content: 'revised text' })}.`,
  `When the user asks for a new Codex card, emit ${json({ type: 'codex.suggest_card', name: '...', entryType: 'character|location|lore|item', description: '...' })}.`,
  `When the user asks for a planning beat / timeline row, emit ${json({ type: 'planning.suggest_beat', title: '...', notes: '...' })}.`,
  `When the user asks what is wrong, for a review, or plot holes, emit ${json({ type: 'review.suggest', scope: 'scene|chapter|project', findings: [{ summary: '...', target: 'text|canvas|planning|codex' }] })}.`,
  `When the user asks for margin comments or inline notes on the scene, emit ${json({ type: 'comment.suggest', sceneId: 'current', comments: [{ text: '...', category: 'plot|style|dialogue' }] })}`,
].join('\n\n');
